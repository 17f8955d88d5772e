// What the 3D viewer shows of a height map, built away from the GUI thread: its points or its
// mesh as VTK data.
#pragma once

#include <vtkPolyData.h>
#include <vtkSmartPointer.h>

struct HeightDisplay {
    enum class Kind { points, mesh };
    Kind kind = Kind::points;
    vtkSmartPointer<vtkPolyData> data;  // null: the map had no cell to show
};
