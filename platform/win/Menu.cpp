#include "platform/win/Menu.h"
