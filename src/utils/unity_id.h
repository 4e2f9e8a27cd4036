#pragma once

// A unity build compiles a batch of files as one, so their anonymous namespaces are one. CMake
// defines VADAVUV_UNITY_ID before each file of a batch to a name of that file's own: helpers kept
// in `namespace { namespace VADAVUV_UNITY_ID { … } }` keep plain names without meeting a
// neighbour's. Outside it they are named qualified, since a using-directive would stay in force in
// the files batched after and let them pick this file's overload.
// Built file by file (-DVADAVUV_UNITY=OFF), a file is alone, so any name does.
#ifndef VADAVUV_UNITY_ID
#define VADAVUV_UNITY_ID file_local
#endif
