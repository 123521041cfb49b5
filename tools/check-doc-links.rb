#!/usr/bin/env ruby
# Checks the references between the project's pages (README.md and docs/*.md): every link to a
# page of the repository names a file that exists and, with #anchor, a heading of that page; every
# path of the repository a page names in backticks (`tests/support/MeasuredRun.h`) exists, as a
# file or folder or as the stem of files (`config/LocalizerKeys` for its .h and .cpp). Paths with
# placeholders (`<name>`, `*`, `...`) and paths under build folders are not checked.
#   check-doc-links.rb [SOURCE_ROOT]
# Prints each dead reference with its page and line; exit status 1 when there is one.

ROOT = File.expand_path(ARGV[0] || File.join(__dir__, ".."))
TOP_FOLDERS = %w[inc colour database config widgets palette pages picker extension installer
                 resources tests tools bench fuzz docs cmake .ci].freeze

# GitHub's anchor of a heading: lower case, punctuation other than - and _ dropped, spaces to -.
def anchor(heading)
  heading.strip.downcase.gsub(/[^\p{Word}\- ]/, "").tr(" ", "-")
end

def anchors(path)
  File.readlines(path, chomp: true).grep(/\A#+ /).map { |line| anchor(line.sub(/\A#+ /, "")) }
end

def repository_path?(text)
  first = text.split("/").first
  text.include?("/") && TOP_FOLDERS.include?(first) && text !~ %r{[<>*{}$ ]|\.\.\.}
end

def exists?(relative)
  path = File.join(ROOT, relative.chomp("/"))
  File.exist?(path) || !Dir.glob("#{path}.*").empty?
end

pages = [File.join(ROOT, "README.md"), *Dir.glob(File.join(ROOT, "docs", "*.md"))].sort
dead = []
pages.each do |page|
  in_code_block = false
  File.readlines(page, chomp: true).each_with_index do |line, index|
    where = "#{page.delete_prefix("#{ROOT}/")}:#{index + 1}"
    in_code_block = !in_code_block if line.start_with?("```")
    next if in_code_block || line.start_with?("    ")

    line.scan(/\[[^\]]*\]\(([^)\s]+)\)/).flatten.each do |target|
      next if target.match?(%r{\A[a-z]+://|\Amailto:})

      file, fragment = target.split("#", 2)
      resolved = file.empty? ? page : File.expand_path(file, File.dirname(page))
      if !File.exist?(resolved)
        dead << "#{where}: link to a missing file: #{target}"
      elsif fragment && resolved.end_with?(".md") && !anchors(resolved).include?(fragment)
        dead << "#{where}: link to a missing heading: #{target}"
      end
    end
    line.scan(/`([^`\s]+)`/).flatten.each do |text|
      dead << "#{where}: names a missing path: #{text}" if repository_path?(text) && !exists?(text)
    end
  end
end
puts dead
exit(dead.empty? ? 0 : 1)
