# The Java test host (tests/jni/java: classes shared by both runs, then a full and a partial
# game-service class) is compiled with the JDK's javac at build time; tests_jni runs it against
# libfizzlemoor.so. Without a JDK the test is still built and reports itself skipped.
if(NOT TARGET tests_jni)
  return()
endif()
if(TARGET fizzlemoor_jni AND FZ_JAVA AND FZ_JAVAC)
  set(classes ${CMAKE_BINARY_DIR}/jni-classes)
  file(GLOB_RECURSE common CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/java/common/*.java)
  set(stamps)
  foreach(variant full partial)
    file(GLOB_RECURSE own CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/java/${variant}/*.java)
    add_custom_command(OUTPUT ${classes}/${variant}.stamp
      COMMAND ${CMAKE_COMMAND} -E rm -rf ${classes}/${variant}
      COMMAND ${FZ_JAVAC} -Xlint:all -Werror -d ${classes}/${variant} ${common} ${own}
      COMMAND ${CMAKE_COMMAND} -E touch ${classes}/${variant}.stamp
      DEPENDS ${common} ${own}
      COMMENT "javac: the JNI test host (${variant})")
    list(APPEND stamps ${classes}/${variant}.stamp)
  endforeach()
  # The launcher alone is on the VM's class path; it loads the driver and the host from a class
  # loader of their own, as a phone loads an app.
  file(GLOB_RECURSE launcher CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/java/launcher/*.java)
  add_custom_command(OUTPUT ${classes}/launcher.stamp
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${classes}/launcher
    COMMAND ${FZ_JAVAC} -Xlint:all -Werror -d ${classes}/launcher ${launcher}
    COMMAND ${CMAKE_COMMAND} -E touch ${classes}/launcher.stamp
    DEPENDS ${launcher}
    COMMENT "javac: the JNI test's app loader")
  list(APPEND stamps ${classes}/launcher.stamp)
  add_custom_target(fz_jni_test_classes ALL DEPENDS ${stamps})
  add_dependencies(tests_jni fz_jni_test_classes fizzlemoor_jni fizzlemoor)
  target_compile_definitions(tests_jni PRIVATE
    FZ_JAVA="${FZ_JAVA}" FZ_JNI_LIBRARY="$<TARGET_FILE:fizzlemoor_jni>" FZ_JNI_CLASSES="${classes}")
else()
  target_compile_definitions(tests_jni PRIVATE FZ_JAVA="" FZ_JNI_LIBRARY="" FZ_JNI_CLASSES="")
endif()
