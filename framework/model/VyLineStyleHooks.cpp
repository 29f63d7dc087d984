/*
 * One process-wide set of line-style hooks, created on first use.
 */
#include "framework/model/VyLineStyleHooks.h"

TVyLineStyleHooks& LineStyleHooks() {
  static TVyLineStyleHooks hooks;
  return hooks;
}
