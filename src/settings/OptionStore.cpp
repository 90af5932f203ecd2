#include "settings/OptionStore.h"
