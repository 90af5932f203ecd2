#include "OptionStore.h"
