/*
 * Defines the one program-wide UiCharSet byte, which starts at 0.
 */
#include "app/UiCharSet.h"

BYTE UiCharSet = 0;
