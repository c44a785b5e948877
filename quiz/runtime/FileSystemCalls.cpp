/*
 * Holds the one process-wide table of file-system calls, made on first use.
 */
#include "runtime/FileSystemCalls.h"

namespace tq {

FileSystemCalls& FileSystem() {
  static FileSystemCalls calls;
  return calls;
}

}  // namespace tq
