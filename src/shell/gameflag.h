// The flag table's index names live with the other file formats.
#pragma once
#include "format/gameflag.h"
