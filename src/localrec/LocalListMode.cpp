/*
 * Holds the storage for how the local recordings list opens.
 */
#include "LocalListMode.h"

QString gLocalListMode;
