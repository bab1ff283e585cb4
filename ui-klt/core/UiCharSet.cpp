#include "ui-klt/core/UiCharSet.h"

BYTE UiCharSet = 0;
