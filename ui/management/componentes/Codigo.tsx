/** A placeholder as the store types it, in code style. */
export function Codigo({ children }: { children: string }) {
  return <code className="rounded bg-superficie-hover px-1 py-0.5 font-mono text-xs text-texto">{children}</code>;
}
