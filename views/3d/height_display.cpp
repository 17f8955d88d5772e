/*
 * Packs points, their colours and optional triangles into one VTK poly data whose point scalars
 * are a four-component array named rgba.
 */
#include "views/3d/height_display.h"

#include <vtkPointData.h>
#include <vtkUnsignedCharArray.h>

#include <utility>

vtkSmartPointer<vtkPolyData> coloredPolyData(vtkPoints* points, VtkBuffer<unsigned char> rgba,
                                             vtkCellArray* polygons) {
    vtkSmartPointer<vtkUnsignedCharArray> colors =
        arrayTaking<vtkUnsignedCharArray>(std::move(rgba), points->GetNumberOfPoints(), 4);
    colors->SetName("rgba");
    vtkSmartPointer<vtkPolyData> data = vtkSmartPointer<vtkPolyData>::New();
    data->SetPoints(points);
    if (polygons) data->SetPolys(polygons);
    data->GetPointData()->SetScalars(colors);
    data->ComputeBounds();
    // Called for its side effect only: the returned range is discarded.
    colors->GetRange(0);
    return data;
}
