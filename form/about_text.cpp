// The About message, stored as GBK (code page 936) bytes because the window
// hands it to the platform's 8-bit message box. Octal escapes keep every byte
// exact whatever the compiler's source or execution character set; the
// comment above each line shows what it says.
#include "converter_form.h"
#include "quenvar_version.h"
#include "resource.h"

const char kAboutText[] =
    // Quenvar V0.98 浮点数与十六进制互转工具 (the title with the project's version)
    QUENVAR_TITLE " \270\241\265\343\312\375\323\353\312\256\301\371\275\370\326\306\273\245\327\252\271\244\276\337\n"
    // 将实数转换为 IEEE 754 单精度和双精度的十六进制位模式，
    "\275\253\312\265\312\375\327\252\273\273\316\252 IEEE 754 \265\245\276\253\266\310\272\315\313\253\276\253\266\310\265\304\312\256\301\371\275\370\326\306\316\273\304\243\312\275\243\254\n"
    // 将单精度位模式还原为实数，并在十进制与十六进制之间转换无符号32位整数。
    "\275\253\265\245\276\253\266\310\316\273\304\243\312\275\273\271\324\255\316\252\312\265\312\375\243\254\262\242\324\332\312\256\275\370\326\306\323\353\312\256\301\371\275\370\326\306\326\256\274\344\327\252\273\273\316\336\267\373\272\30532\316\273\325\373\312\375\241\243\n"
    // 适合学习计算机的学生和研究编译后程序的人员使用。 (the four tabs widen the box)
    "\312\312\272\317\321\247\317\260\274\306\313\343\273\372\265\304\321\247\311\372\272\315\321\320\276\277\261\340\322\353\272\363\263\314\320\362\265\304\310\313\324\261\312\271\323\303\241\243\t\t\t\t\n"
    "\n"
    // Quenvar 开发组 (<contact address>)
    "Quenvar \277\252\267\242\327\351 (" QUENVAR_CONTACT_ADDRESS ")\n"
    // 写于 2026年12月
    "\320\264\323\332 2026\304\35212\324\302";

// 关于
const char kAboutCaption[] = "\271\330\323\332";
