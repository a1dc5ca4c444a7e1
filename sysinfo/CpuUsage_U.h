#pragma once
// The CPU usage sampler: how many processors there are, and how busy each was
// between the last two samples.
//
// On the NT family (platform id 2) a sample reads the performance data value "238"
// of HKEY_PERFORMANCE_DATA and takes, for each instance of the "Processor" object,
// its idle-time counter and the block's time stamp. On the Windows 95 family
// (platform id 1) a sample reads one busy percentage for the whole machine from
// the kernel statistics under HKEY_DYN_DATA, switched on by the first sample.
//
// Errors are Exception with the user's message. All calls come from the GUI thread.
#include <cstddef>
#include <string>
#include <vector>

#include "platform/win32/WinTypes.h"

// Unit start, before the application is created: a fresh unit state with the
// 8192-byte data buffer, and the platform id from the version query. Throws
// "Can't get the Windows version" when the query fails. Tests call it to reset.
void CpuUsageUnitStart();
// Unit stop, after the application has ended: StopCpuStatistics, then the buffer
// is released.
void CpuUsageUnitStop();

// The processor count. On the NT family the first call samples once and the count
// is fixed from then on; the Windows 95 family always has 1.
int CountProcessors();
// Takes one sample.
void SampleCpuData();
// The busy share of processor Index (from 0) between the last two samples, nominally
// 0.0 to 1.0 but not clamped. Once the first sample has fixed the count, a later
// block whose object lists fewer instances leaves the processors beyond them out of
// that sample: their usage reads 0 until they are present in two samples in a row.
// The usage after the first sample alone is 0 for the same reason.
double ProcessorUsage(int Index);
// Windows 95 family: switches the kernel statistics off again if a sample switched
// them on. Does nothing on the NT family.
void StopCpuStatistics();

// One line of the CPU usage memo for processor label K (1 for processor 0), from
// Percent = ProcessorUsage(K - 1) * 100: clamped to 0 (also for NaN) and 100,
// written with two decimals and a point in any locale, right-aligned in six places:
// "  CPU 1 -  37.50%".
std::string CpuUsageLine(int K, double Percent);

// What one performance data block says about the "Processor" object (title index
// 238) and its counter with title index 6.
struct TProcessorReading {
    int InstanceCount = 0;           // the object's NumInstances
    std::vector<ULONGLONG> Values;   // the counter of the first min(limit, InstanceCount) instances
    ULONGLONG Time = 0;              // the block's SystemTime as a file time
};

// Walks the Size bytes at Block, reading no byte outside them. Objects are stepped
// by their TotalByteLength, counter definitions by their ByteLength, instances by
// their own and their counter block's ByteLength; at most NumObjectTypes objects,
// NumCounters definitions and NumInstances instances are examined, and Limit caps
// the instances read (a negative Limit reads all). Throws "Unable to locate the
// "Processor" performance object" when the object is missing or the block is
// malformed: a block length shorter than its header or longer than Size, an object
// reaching past the block, a record or value lying outside its object or counter
// block, a step shorter than the record it leaves (so no step is ever zero), fewer
// instances present than are to be read, a negative instance count, or an invalid
// SystemTime. Throws "Unable to locate the "% of CPU
// usage" performance counter" when the object's definitions have no counter 6.
TProcessorReading ReadProcessorData(const BYTE* Block, std::size_t Size, int Limit);
