#pragma once

// Heap allocations made through operator new since the program started (this program replaces it).
long heapAllocations();
