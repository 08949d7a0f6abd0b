import type { AnchorHTMLAttributes } from 'react';
import { aoClicarExterno } from './host';

/** A link to an address outside the program: the default browser inside the host, a new tab outside. */
export function LinkExterno({ href, ...resto }: AnchorHTMLAttributes<HTMLAnchorElement> & { href: string }) {
  return <a href={href} target="_blank" rel="noopener noreferrer" onClick={aoClicarExterno(href)} {...resto} />;
}
