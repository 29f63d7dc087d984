/*
 * One process-wide context, built on first call, that every caller shares.
 */
#include "app/shell/kit/WorkContext.h"

TWorkContext &WorkContext()
{
    static TWorkContext context;
    return context;
}
