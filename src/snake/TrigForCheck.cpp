#include "snake/TrigForCheck.hpp"
