#pragma once
// How the element statements of tables read their index expressions. The
// interpreter installs these once; without them every index reads as 0
// (and so is out of range).
class CEnvironmentCore;
struct ProgramNode;

struct TableIndexServices {
  // The value of an index expression, run in env.
  double (*evaluate)(CEnvironmentCore* env, ProgramNode* node) = nullptr;
  // Child number which (0 first, 1 second) of a cell, range or pair node.
  ProgramNode* (*child)(ProgramNode* node, int which) = nullptr;
};
TableIndexServices& TableIndexes();
