#include "snake/TrackMark.hpp"
