// Ids of the test resources.
#define IDD_TEST_DIALOG   9100
#define IDC_TEST_LABEL    9101
#define IDC_TEST_EDIT     9102
#define IDC_TEST_COMBO    9103
#define IDC_TEST_GROUP    9104
#define IDC_TEST_TREE     9105
#define IDC_TEST_CHECK    9106
#define IDB_KEYED         781
#define IDI_BLUE          9110
#define IDC_RED           9111
#define IDS_TEST_ONLY     9120
// Derived from its neighbour, it comes to 9121; the parentheses keep the sum whole when the macro
// sits in a larger expression.
#define IDS_TEST_QUOTED   (IDS_TEST_ONLY + 1)
