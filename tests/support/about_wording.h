// The About message and its caption as the user reads them, in UTF-8 (the
// program stores and hands them over as GBK): one wording for the unit test
// of the stored bytes and the end-to-end test of the shown message.
#pragma once

#include "quenvar_version.h"
#include "resource.h"

namespace about_wording {

constexpr char kText[] =
    QUENVAR_TITLE " 浮点数与十六进制互转工具\n"
    "将实数转换为 IEEE 754 单精度和双精度的十六进制位模式，\n"
    "将单精度位模式还原为实数，并在十进制与十六进制之间转换无符号32位整数。\n"
    "适合学习计算机的学生和研究编译后程序的人员使用。\t\t\t\t\n"
    "\n"
    "Quenvar 开发组 (" QUENVAR_CONTACT_ADDRESS ")\n"
    "写于 2026年12月";
constexpr char kCaption[] = "关于";

}  // namespace about_wording
