#include "ui/room_entry.hpp"
