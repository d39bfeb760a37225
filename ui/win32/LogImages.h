#pragma once

// Resource numbers of the log list's pictures, in the order of TLogKind.
// Shared by the resource script and the code.
#define IDI_LOG_DIR_RENAMED 201
#define IDI_LOG_FILE_RENAMED 202
#define IDI_LOG_FAILED 203
