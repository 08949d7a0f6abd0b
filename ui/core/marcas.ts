/** Performance marks the benchmarks read; harmless (and cheap) in normal use. */
export function marcar(nome: string): void {
  performance.mark(nome);
}

/** Marks once the browser has painted what React just committed (the frame after, then a task). */
export function marcarAposPintar(nome: string): void {
  requestAnimationFrame(() => setTimeout(() => marcar(nome), 0));
}
