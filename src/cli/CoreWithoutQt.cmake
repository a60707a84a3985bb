# The check that keeps the core free of Qt: every library qorvel_core links, followed through the
# targets it names, is looked at.

# Every library the target links, directly or through other targets, followed through the targets it names.
function(qorvel_linked_libraries target out)
    set(seen ${${out}})
    foreach(property LINK_LIBRARIES INTERFACE_LINK_LIBRARIES)
        get_target_property(libraries ${target} ${property})
        if(NOT libraries)
            continue()
        endif()
        foreach(library IN LISTS libraries)
            if(library IN_LIST seen)
                continue()
            endif()
            list(APPEND seen ${library})
            if(TARGET ${library})
                qorvel_linked_libraries(${library} seen)
            endif()
        endforeach()
    endforeach()
    set(${out} ${seen} PARENT_SCOPE)
endfunction()

# Run once every folder has added to the core: a Qt library in its link interface fails the build.
function(qorvel_refuse_qt_in_core)
    set(libraries "")
    qorvel_linked_libraries(qorvel_core libraries)
    foreach(library IN LISTS libraries)
        if(library MATCHES "Qt[0-9]*::|[Qq]t[0-9]*(Core|Gui|Widgets|WebEngine)")
            message(FATAL_ERROR "qorvel_core links ${library}: the core must stay free of Qt")
        endif()
    endforeach()
endfunction()
