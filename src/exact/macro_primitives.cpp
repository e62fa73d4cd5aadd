// The primitives of aperture macros as shapes.
namespace plotvex::exact {}
