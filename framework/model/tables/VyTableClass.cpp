/*
 * Keeps the default table class in one process-wide pointer; null until start-up sets it.
 */
#include "framework/model/tables/VyTableClass.h"

namespace {
const TVyTableClass *g_defaultTableClass = nullptr;
}

const TVyTableClass *DefaultTableClass()
{
    return g_defaultTableClass;
}

void SetDefaultTableClass(const TVyTableClass *cls)
{
    g_defaultTableClass = cls;
}
