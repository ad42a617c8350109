#pragma once
// Saving and loading a compressed account database of growing size; prints each figure with its aim.
int BenchSaveAndLoad();
