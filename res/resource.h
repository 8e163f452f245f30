// Resource and control identifiers, shared by quenvar.rc and the code.
#pragma once

#define IDD_CONVERTER 103
#define IDI_APP 107

#define IDC_REAL_TEXT 1000
#define IDC_SINGLE_HEX 1001
#define IDC_DOUBLE_HEX 1002
#define IDC_TO_HEX 1003
#define IDC_TO_REAL 1004
#define IDC_APP_ICON 1005
#define IDC_DEC_VALUE 1006
#define IDC_HEX_VALUE 1007
#define IDC_DEC_TO_HEX 1008
#define IDC_HEX_TO_DEC 1009
#define IDC_CONTACT 1010

// Shown on the contact line and in the About text; defined here once.
#define QUENVAR_CONTACT_ADDRESS "quenvar@example.org"
