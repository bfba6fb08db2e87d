#pragma once
// Resource and control identifiers, shared by the resource script and the program.

#define IDD_ABOUT_DIALOG 100
#define IDS_ABOUT_MENU 101
#define IDD_MAIN_DIALOG 102
#define IDD_EXPORT_DIALOG 103
#define IDR_MAIN_MENU 104
#define IDD_COLUMN_DIALOG 105
#define IDI_APP_ICON 128
#define IDC_LINK_CURSOR 129
#define IDB_BANNER 130
// The banner drawn BANNER_MASTER_SCALE times as large, to be drawn down to other scales.
#define IDB_BANNER_MASTER 131
#define BANNER_MASTER_SCALE 3

#define IDC_LIST1 1000
#define IDC_GENERATE 1001
#define IDC_LIST2 1002
#define IDC_LIST3 1003
#define IDC_RESULTS1 1004
#define IDC_RESULTS2 1005
#define IDC_TOTAL 1006
#define IDC_BROAD 1007
#define IDC_PHRASE 1008
#define IDC_EXACT 1009
#define IDC_CLEAR 1010
#define IDC_WEB_LINK 1011
#define IDC_BANNER 1012
#define IDC_CAMPAIGN 1013
#define IDC_AD_GROUP 1014
#define IDC_NEGATIVE 1015
#define IDC_EXPORT_NOTE 1016
// Not in a template: the main window makes its size grip itself.
#define IDC_SIZE_GRIP 1017
// A command the main window posts to itself, to speak once it is on screen.
#define IDC_SHOW_SESSION_WARNING 1018
// The buttons of the question asked before showing a very large result.
#define IDC_SAVE_TO_FILE 1019
#define IDC_SHOW_HERE 1020
// The buttons of the question asked when the lists cannot be saved at the end.
#define IDC_SAVE_LISTS_TO_FILE 1021
#define IDC_CLOSE_WITHOUT_SAVING 1022

// Commands of the main window that no control of the template carries.
#define IDM_WINDOW_HELP 1100
#define IDM_OPEN_README 1101
#define IDC_COLUMN_QUESTION 1102
#define IDC_COLUMN_LIST 1103
#define IDC_FIRST_ROW_NAMES 1104
// The column question's filter of rows by a figure, and what the choice takes.
#define IDC_ROW_FILTER 1105
#define IDC_FILTER_COLUMN 1106
#define IDC_FILTER_LABEL 1107
#define IDC_FILTER_MINIMUM 1108
#define IDC_TABLE_COUNTS 1109
// Beside each list's title: how many keywords it holds.
#define IDC_LIST1_COUNT 1110
#define IDC_LIST2_COUNT 1111
#define IDC_LIST3_COUNT 1112
// The Combinations dialog, its command and what the main window shows of its choice.
#define IDD_COMBINATIONS_DIALOG 106
#define IDM_COMBINATIONS 1120
#define IDC_PATTERNS_NOTE 1121
#define IDC_COMBINATION_LIST 1122
#define IDC_MOVE_UP 1123
#define IDC_MOVE_DOWN 1124
#define IDC_COMBINATION_TOTAL 1125
#define IDC_JOIN_SPACE 1126
#define IDC_JOIN_NONE 1127
#define IDC_LOWERCASE 1128
#define IDC_SQUEEZE_SPACES 1129
// The Combinations dialog's ready-made choices, and the main window's link to the dialog
// that names the choice in use.
#define IDC_PRODUCTS_IN_LIST1 1130
#define IDC_PRODUCTS_IN_LIST2 1131
#define IDC_PRODUCTS_IN_LIST3 1132
#define IDC_COMBINATION_LINK 1133
// The Combinations dialog's choice to leave out lines that say a word twice.
#define IDC_NO_REPEATED_WORDS 1134
// The menu bar's commands for each box: one id a row of the box's own commands
// (results/results_menu.h, lists/list_menu.h), counted from these.
#define IDM_RESULTS1_COMMANDS 1200
#define IDM_RESULTS2_COMMANDS 1300
#define IDM_LIST1_COMMANDS 1400
#define IDM_LIST2_COMMANDS 1500
#define IDM_LIST3_COMMANDS 1600
// The first id after the last box's commands; each box has as many as the first.
#define IDM_BOX_COMMANDS_END 1700

// The export dialog's ad groups, each keyword's bid and landing page.
#define IDC_ONE_AD_GROUP 1840
#define IDC_GROUP_PER_KEYWORD 1841
#define IDC_SPLIT_LABEL 1842
#define IDC_SPLIT_AT 1843
#define IDC_SPLIT_UNIT 1844
#define IDC_SCULPT 1845
#define IDC_AD_GROUP_RECORDS 1846
#define IDC_MAX_CPC_LABEL 1847
#define IDC_MAX_CPC 1848
#define IDC_FINAL_URL_LABEL 1849
#define IDC_FINAL_URL 1850
#define IDC_GROUP_PER_LIST 1851
#define IDC_GROUP_LIST 1852
// The export dialog's pages, the names of the groups made from keywords, the hints beside the
// bids and landing page, and the campaign's own negatives and record.
#define IDC_EXPORT_PAGES 1870
#define IDC_NAME_TEMPLATE_LABEL 1871
#define IDC_NAME_TEMPLATE 1872
#define IDC_NAME_TEMPLATE_HINT 1873
#define IDC_MAX_CPC_HINT 1874
#define IDC_FINAL_URL_HINT 1875
#define IDC_CAMPAIGN_NEGATIVES_LABEL 1876
#define IDC_CAMPAIGN_NEGATIVES 1877
#define IDC_OPEN_NEGATIVES 1878
#define IDC_CREATE_CAMPAIGN 1879
#define IDC_DAILY_BUDGET 1880
#define IDC_CAMPAIGN_RECORD_NOTE 1881

// The summary said after an export.
#define IDD_SUMMARY_DIALOG 107
#define IDC_SUMMARY_TEXT 1860
#define IDC_COPY_SUMMARY 1861

// System-menu command of the About item; the low four bits stay clear for the system.
#define IDM_ABOUT 0x0010

#ifndef IDC_STATIC
#define IDC_STATIC (-1)
#endif
