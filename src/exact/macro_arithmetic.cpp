// The arithmetic of aperture macros: expressions over $n variables.
namespace plotvex::exact {}
