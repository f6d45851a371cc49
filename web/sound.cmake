# The page's sounds, in the site's sounds/ folder: the effects as the build makes them, and each
# song as MP3 encoded from its rendition with where each of its places falls in time. Without
# renditions (no FluidSynth or SoundFont) the page has no music.
set(site_sounds ${RILLOWEN_SITE_DIR}/sounds)
set(sound_files)
foreach(file IN LISTS RILLOWEN_MEDIA_FILES)
  get_filename_component(name ${file} NAME)
  if(name MATCHES "\\.wav$")
    add_custom_command(OUTPUT ${site_sounds}/${name}
      COMMAND ${CMAKE_COMMAND} -E copy_if_different ${file} ${site_sounds}/${name}
      DEPENDS ${file})
    list(APPEND sound_files ${site_sounds}/${name})
  endif()
endforeach()
if(RILLOWEN_RENDITION_STAMP)
  find_program(RILLOWEN_LAME lame)
  if(NOT RILLOWEN_LAME)
    message(FATAL_ERROR "lame is missing: install lame to encode the songs for the page")
  endif()
  foreach(rendition IN LISTS RILLOWEN_RENDITION_FILES)
    get_filename_component(song ${rendition} NAME_WLE)  # "Rillowen.mid"
    get_filename_component(stem ${song} NAME_WLE)  # "Rillowen"
    add_custom_command(OUTPUT ${site_sounds}/${stem}.mp3 ${site_sounds}/${song}.timing
      COMMAND ${CMAKE_COMMAND} -E make_directory ${site_sounds}
      COMMAND sh ${CMAKE_CURRENT_SOURCE_DIR}/encode_song.sh ${rendition} ${site_sounds}/${stem}.mp3
      COMMAND ${RILLOWEN_SONG_TIMING} ${RILLOWEN_MEDIA_DIR}/${song}
      COMMAND ${CMAKE_COMMAND} -E copy ${RILLOWEN_MEDIA_DIR}/${song}.timing
        ${site_sounds}/${song}.timing
      DEPENDS ${RILLOWEN_RENDITION_STAMP} ${CMAKE_CURRENT_SOURCE_DIR}/encode_song.sh
        rillowen_host_tools
      COMMENT "Encoding ${song} for the page"
      VERBATIM)
    list(APPEND sound_files ${site_sounds}/${stem}.mp3 ${site_sounds}/${song}.timing)
  endforeach()
endif()
add_custom_target(rillowen_site_sounds ALL DEPENDS ${sound_files})
add_dependencies(rillowen_site_sounds rillowen_media)
add_dependencies(rillowen_web rillowen_site_sounds)
