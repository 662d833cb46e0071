/*
 * Turns a group's base type and an option code into a node type: 176 with option 2 gives 179.
 */
#include "app/logic/SharedHelpers.h"

int GetNodeTypeForOption(int type, int option) {
  if (type != 111 && type != 176 && type != 182 && type != 186) return option;
  switch (option) {
    case 0: return type + 1;
    case 1: return type;
    case 2: return type + 3;
    case 3: return type + 2;
    default: return option;
  }
}
