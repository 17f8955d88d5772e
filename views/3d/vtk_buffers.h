// Buffers that VTK arrays take over without a copy: filled by the builders on worker threads,
// then handed to the viewer's data. VTK releases them with free(), so they come from malloc.
#pragma once

#include <vtkAbstractArray.h>
#include <vtkSmartPointer.h>
#include <vtkType.h>

#include <cstdlib>
#include <memory>
#include <new>

#include "views/large_pages.h"

struct FreeDeleter {
    void operator()(void* block) const { std::free(block); }
};

template <typename T>
using VtkBuffer = std::unique_ptr<T[], FreeDeleter>;

// Room for `count` values, not initialised; throws std::bad_alloc when there is none.
template <typename T>
VtkBuffer<T> allocateVtkBuffer(std::size_t count) {
    const std::size_t bytes = count > 0 ? count * sizeof(T) : 1;
    void* block = std::malloc(bytes);
    if (!block) throw std::bad_alloc();
    preferLargePages(block, bytes);
    return VtkBuffer<T>(static_cast<T*>(block));
}

// Keeps only the first `count` values, giving the rest back to the system where it can.
template <typename T>
void shrinkVtkBuffer(VtkBuffer<T>& buffer, std::size_t count) {
    if (void* block = std::realloc(buffer.get(), count > 0 ? count * sizeof(T) : 1)) {
        buffer.release();
        buffer.reset(static_cast<T*>(block));
    }
}

// An array of `tuples` tuples of `components` values that owns `buffer` from now on.
template <typename Array, typename T>
vtkSmartPointer<Array> arrayTaking(VtkBuffer<T> buffer, vtkIdType tuples, int components) {
    vtkSmartPointer<Array> array = vtkSmartPointer<Array>::New();
    array->SetNumberOfComponents(components);
    array->SetArray(buffer.release(), tuples * components, 0,
                    vtkAbstractArray::VTK_DATA_ARRAY_FREE);
    return array;
}
