#ifndef OVINTRA_CARDMEM_CARDMEMORY_H
#define OVINTRA_CARDMEM_CARDMEMORY_H

/* The card-memory library (libovintra-cardmem.so): reads a card's identifier
 * from the memory of a memory card through PC/SC. Loaded at run time by path;
 * its one entry point has C linkage and plain C types.
 *
 *   int ReadSCMemory(int address, int size, intptr_t cardHandle,
 *                    char* buffer, int capacity);
 *
 * Reads `size` bytes at `address` of the card behind `cardHandle` (an
 * SCARDHANDLE of a connected card, as TPCSCConnector::CardHandle gives it)
 * with READ BINARY, first in the PC/SC storage-card form (FF B0), then in the
 * ISO form (00 B0), and writes them into `buffer` as upper-case hexadecimal
 * text, two characters a byte, followed by a NUL when there is room for it.
 *
 * Returns:
 *   0            nothing could be read (no card, a dead handle, the card
 *                refused, fewer bytes than asked, size <= 0, an address
 *                outside 0..65535); buffer[0] is then NUL if capacity > 0;
 *   n <= capacity the identifier's length: buffer[0..n) holds it;
 *   n > capacity the buffer is too small for the n characters: nothing but
 *                buffer[0] = NUL is written (if capacity > 0) and the card is
 *                not read. A NULL buffer with capacity 0 asks for n.
 * Never writes at or past buffer[capacity].
 */

#include <stdint.h>

#include "platform/Export.h"

#ifdef __cplusplus
extern "C" {
#endif

OV_EXPORT int ReadSCMemory(int address, int size, intptr_t cardHandle, char* buffer, int capacity);

typedef int (*ReadSCMemoryFunction)(int address, int size, intptr_t cardHandle, char* buffer, int capacity);

#ifdef __cplusplus
}
#endif

#define OVINTRA_CARDMEM_ENTRY "ReadSCMemory"

#endif
