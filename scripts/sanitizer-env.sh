# Runtime options of the sanitized builds; sourced by the scripts that run them.
# Leak stacks use the fast unwinder: the slow one (fast_unwind_on_malloc=0) deadlocks in
# libgcc's frame lookup once llvmpipe registers JIT code, so it is only for looking at a
# report by hand with GALLIUM_DRIVER=softpipe DRAW_USE_LLVM=0.
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
export ASAN_OPTIONS=detect_leaks=1:check_initialization_order=1:strict_init_order=1
export LSAN_OPTIONS=suppressions=$root/tests/sanitizer/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
