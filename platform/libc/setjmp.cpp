// setjmp and longjmp, with which FreeType and libpng report errors. They keep the registers that the UEFI calling
// convention preserves; 240 bytes of the compiler's 256-byte jmp_buf are used.
asm(R"(
    .text
    .globl _setjmp, longjmp

_setjmp:
    mov (%rsp), %rdx
    lea 8(%rsp), %r8
    .set offset, 0
    .irp name, rdx, r8, rbx, rbp, rsi, rdi, r12, r13, r14, r15
    mov %\name, offset(%rcx)
    .set offset, offset + 8
    .endr
    .irp number, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15
    movups %xmm\number, offset(%rcx)
    .set offset, offset + 16
    .endr
    xor %eax, %eax
    ret

longjmp:
    mov %edx, %eax
    cmp $1, %eax
    adc $0, %eax  # 0 becomes 1
    .set offset, 0
    .irp name, rdx, rsp, rbx, rbp, rsi, rdi, r12, r13, r14, r15
    mov offset(%rcx), %\name
    .set offset, offset + 8
    .endr
    .irp number, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15
    movups offset(%rcx), %xmm\number
    .set offset, offset + 16
    .endr
    jmp *%rdx
)");
