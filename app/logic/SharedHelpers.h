#pragma once
// Small helpers that the parser and several windows share.

// The node type a statement of one of the option groups 111, 176, 182 and
// 186 is built as, for option code 0 to 3: type + 1, type, type + 3,
// type + 2. Any other type or code gives the option code itself.
int GetNodeTypeForOption(int type, int option);
