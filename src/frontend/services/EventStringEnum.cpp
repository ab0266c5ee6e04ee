#include "frontend/services/EventStringEnum.h"
