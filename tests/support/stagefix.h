// Stage fixtures: compile a stage source written inline in a test into the
// layer files the game loads from the current folder (data/<world>/...).
#pragma once
#include <string>

// Compiles `text` (stage source format, see stages/FORMAT.md) as stage `stage` of
// world `world` into data/<world>/ under the current folder, and its target line,
// if any, into save/target. A data/ folder that links into the shared runtime tree
// (TestDir) is first turned into a folder of links, so the shared tree is never
// written. On a source error the current test fails with the message and the
// result is false.
bool CompileStage(const std::string& text, int world, int stage);

// The same, returning the error text instead of failing the test.
bool CompileStage(const std::string& text, int world, int stage, std::string* error);
