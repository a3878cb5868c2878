// Read-only data: .rodata in ELF objects, .rdata in PE/COFF ones.
#if defined(__ELF__)
    .section .rodata
#else
    .section .rdata,"dr"
#endif
    .global quorvane_resource_blob
    .global quorvane_resource_blob_end
    .balign 16
quorvane_resource_blob:
    .incbin QUORVANE_BLOB
quorvane_resource_blob_end:
    .byte 0
#if defined(__ELF__)
    .section .note.GNU-stack,"",@progbits
#endif
