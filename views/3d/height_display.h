// What the 3D viewer shows of a height map, built away from the GUI thread: its points or its
// mesh as VTK data.
#pragma once

#include <vtkCellArray.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkSmartPointer.h>

#include "views/3d/vtk_buffers.h"

struct HeightDisplay {
    enum class Kind { points, mesh };
    Kind kind = Kind::points;
    vtkSmartPointer<vtkPolyData> data;  // null: the map had no cell to show
};

// The viewer's data: `points` in the colours `rgba` (4 values a point, which it takes), with
// `polygons` when given. Its bounds and colour range are computed here, on the building thread,
// since the viewer asks for them on the GUI thread.
vtkSmartPointer<vtkPolyData> coloredPolyData(vtkPoints* points, VtkBuffer<unsigned char> rgba,
                                             vtkCellArray* polygons = nullptr);
