# Each library globs its folders so a new source file never means editing a central list.
function(hotel_glob_sources out)
  set(result)
  foreach(dir IN LISTS ARGN)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS
         ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp)
    list(APPEND result ${found})
  endforeach()
  set(${out} ${result} PARENT_SCOPE)
endfunction()

function(hotel_warnings target)
  target_compile_options(${target} PRIVATE ${HOTEL_WARNINGS})
endfunction()

# The component registry fills itself from static initialisers, so the game and content
# libraries are linked whole into every program that loads scenes.
function(hotel_link_game target)
  target_link_libraries(${target} PRIVATE hotel_game hotel_content hotel_engine)
  target_link_options(${target} PRIVATE
    -Wl,--whole-archive $<TARGET_FILE:hotel_game> $<TARGET_FILE:hotel_content> -Wl,--no-whole-archive)
endfunction()
