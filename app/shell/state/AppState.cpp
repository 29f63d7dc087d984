/*
 * Holds the one TAppState in a function-local static, built on the first call.
 */
#include "app/shell/state/AppState.h"

TAppState &AppState()
{
    static TAppState state;
    return state;
}
