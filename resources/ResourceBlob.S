    .section .rodata
    .global quorvane_resource_blob
    .global quorvane_resource_blob_end
    .balign 16
quorvane_resource_blob:
    .incbin QUORVANE_BLOB
quorvane_resource_blob_end:
    .byte 0
    .section .note.GNU-stack,"",@progbits
