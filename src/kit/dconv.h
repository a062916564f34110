// Integer trigonometry: quarter-wave sine and arctangent tables in turn angles
// (65536 per turn), degree wrappers returning 16.16 fixed point, and the two-digit
// splitter for packed times.
#pragma once
#include <cstdint>

extern uint16_t SinTable[1026];
extern uint16_t AtanTable[1040];

void MathInit();                 // fills the tables (also done on first use)
int MOTsin(int32_t a);
int MOTcos(int32_t a);
int MOTatan(int32_t x, int32_t y);
int funcSin(int deg);
int funcCos(int deg);
int funcTan2(int32_t dx, int32_t dy);
int get2keta(int32_t v, int32_t d);
