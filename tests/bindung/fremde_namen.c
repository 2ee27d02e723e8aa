/* SPDX-License-Identifier: MIT */
/* fremde_namen.c - a library for LD_PRELOAD that defines trim, str, strpos
 * and charpos of its own (fremde_namen.h). */
#include "fremde_namen.h"
