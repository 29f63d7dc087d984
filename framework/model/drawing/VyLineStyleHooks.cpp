/*
 * Holds the process's single hook set, created on first call.
 */
#include "framework/model/drawing/VyLineStyleHooks.h"

TVyLineStyleHooks &LineStyleHooks()
{
    static TVyLineStyleHooks hooks;
    return hooks;
}
