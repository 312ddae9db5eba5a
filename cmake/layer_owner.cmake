# The layer that owns `path` (relative to src/): of the layers in the list
# `layers`, the one with the longest prefix in its list `owns_<layer>` that
# begins the path; empty when none does. Shared by the configure step
# (cmake/layers.cmake) and the include check (cmake/check_layers.cmake).
function(fablemoor_layer_owner path out)
  set(best "")
  set(best_length -1)
  foreach(layer IN LISTS layers)
    foreach(prefix IN LISTS owns_${layer})
      string(LENGTH "${prefix}" length)
      string(SUBSTRING "${path}" 0 ${length} start)
      if(start STREQUAL prefix AND length GREATER best_length)
        set(best ${layer})
        set(best_length ${length})
      endif()
    endforeach()
  endforeach()
  set(${out} "${best}" PARENT_SCOPE)
endfunction()
